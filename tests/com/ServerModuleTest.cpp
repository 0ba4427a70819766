/*
 * Tests the in-process COM server, both directly and through the built shared library. The direct
 * tests check the type library description, the reference counting and interface answers of
 * QuillonCom, and its class factory. The ServerModule fixture points the registry file and config
 * folder at a temporary directory and then loads the library with dlopen. It calls the library's
 * exported entry points to check class-object lookup, unload readiness, registration and
 * unregistration. The last tests create objects through createInstance by class id or ProgID, with
 * the registry, a CurVer alias or QUILLON_MODULE naming the module.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "ComTestSupport.h"
#include "engine/com/ClassActivation.h"
#include "engine/com/ClassFactory.h"
#include "engine/com/LoadedModules.h"
#include "engine/com/ModuleEntryPoints.h"
#include "engine/com/QuillonTypeLib.h"
#include "engine/com/RegistryFile.h"

namespace quillon {
namespace {

using namespace com;
using test::ScopedEnv;
using test::TempDir;

// Help strings follow the member name except for posh and posv. The id list checks order as well
// as values, with 24 to 29 and 32 to 34 left unused.
TEST(TypeLibrary, DescribesTheInterfaceInSlotOrder) {
    const TypeLibraryInfo& lib = quillonTypeLibrary();
    EXPECT_EQ(lib.name, "QuillonLib");
    EXPECT_EQ(lib.helpString, "Quillon 1.0 Type Library");
    EXPECT_EQ(lib.majorVersion, 1);
    EXPECT_EQ(lib.minorVersion, 0);
    EXPECT_EQ(lib.lcid, 0x409u);
    EXPECT_EQ(lib.interfaceInfo.helpString, "IQuillonCom Interface");
    EXPECT_TRUE(lib.interfaceInfo.dual && lib.interfaceInfo.oleAutomation);

    std::vector<DISPID> ids;
    for (const MemberInfo& m : lib.interfaceInfo.members) {
        ids.push_back(m.dispid);
        const std::string expected = m.kind == MemberKind::Method ? "method getQuillonFile"
                                     : m.name == "posh"           ? "property m_posh"
                                     : m.name == "posv"           ? "property m_posv"
                                                                  : "property " + std::string(m.name);
        EXPECT_EQ(m.helpString, expected);
    }
    EXPECT_EQ(ids,
              (std::vector<DISPID>{5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                   30, 31, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50}));
}

TEST(QuillonComObject, CountsReferencesAndAnswersForItsInterfaces) {
    ModuleState& module = ModuleState::instance();
    // Counts are compared with the value before, so objects made elsewhere in the process do not
    // affect the check.
    const long before = module.objectCount();
    auto* engine = new QuillonCom();
    EXPECT_EQ(module.objectCount(), before + 1);

    void* asUnknown = nullptr;
    void* asDispatch = nullptr;
    void* asEngine = nullptr;
    ASSERT_EQ(engine->QueryInterface(IID_IUnknown, &asUnknown), S_OK);
    ASSERT_EQ(engine->QueryInterface(IID_IDispatch, &asDispatch), S_OK);
    ASSERT_EQ(engine->QueryInterface(IID_IQuillonCom, &asEngine), S_OK);
    EXPECT_EQ(asUnknown, asDispatch);  // one object identity
    EXPECT_EQ(asUnknown, asEngine);

    void* other = engine;  // overwritten with null
    EXPECT_EQ(engine->QueryInterface(IID_IClassFactory, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    // A null out-pointer is refused with E_POINTER.
    EXPECT_EQ(engine->QueryInterface(IID_IUnknown, nullptr), E_POINTER);

    // 5 counts the one reference from new, the three from the successful QueryInterface calls and
    // this AddRef; the module count falls only with the fifth Release.
    EXPECT_EQ(engine->AddRef(), 5u);
    for (ULONG left = 4; left > 0; --left)
        EXPECT_EQ(engine->Release(), left);
    EXPECT_EQ(module.objectCount(), before + 1);
    EXPECT_EQ(engine->Release(), 0u);
    EXPECT_EQ(module.objectCount(), before);
}

TEST(QuillonComObject, FactoryMakesInstancesButNoAggregates) {
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(ClassFactory::create(&QuillonCom::create, IID_IClassFactory, factory.outVoid()), S_OK);
    ComPtr<IQuillonCom> engine;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IQuillonCom, engine.outVoid()), S_OK);
    ComPtr<IQuillonCom> aggregate;
    // A non-null outer object is refused as aggregation and the out-pointer is left empty; an
    // interface the object lacks gives E_NOINTERFACE.
    EXPECT_EQ(factory->CreateInstance(engine.get(), IID_IUnknown, aggregate.outVoid()),
              CLASS_E_NOAGGREGATION);
    EXPECT_FALSE(aggregate);
    ComPtr<IUnknown> none;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, none.outVoid()), E_NOINTERFACE);
    EXPECT_FALSE(none);
}

// Tests against the built libquillon.so, with the registry file and fallbacks in a temporary folder.
class ServerModule : public testing::Test {
  protected:
    // Members are initialised in declaration order, so the environment variables are set before
    // dlopen loads the library; a failed load is reported with dlerror's text.
    ServerModule() { EXPECT_NE(handle, nullptr) << dlerror(); }
    // The destructor body runs before the members are destroyed, so the library is closed before
    // the ScopedEnv members restore the environment.
    ~ServerModule() override { dlclose(handle); }

    template <class Function>
    Function entry(const char* name) {
        // Looks up an exported symbol by name and casts it to the given function type; a missing
        // symbol is reported with its name.
        auto function = reinterpret_cast<Function>(dlsym(handle, name));
        EXPECT_NE(function, nullptr) << name;
        return function;
    }
    HRESULT canUnloadNow() { return entry<DllCanUnloadNowFunction>(kDllCanUnloadNow)(); }
    HRESULT registerServer() { return entry<DllRegisterServerFunction>(kDllRegisterServer)(); }
    HRESULT unregisterServer() { return entry<DllUnregisterServerFunction>(kDllUnregisterServer)(); }
    // value() throws std::bad_optional_access when the registry file cannot be read.
    RegistryFile registry() { return RegistryFile::load(registryFile).value(); }

    // The engine created through the client call answers with its own job driver.
    static void expectWorkingEngine(IUnknown* object) {
        ComPtr<IQuillonCom> engine;
        ASSERT_EQ(object->QueryInterface(IID_IQuillonCom, engine.outVoid()), S_OK);
        EXPECT_EQ(engine->put_strText(Bstr("x").get()), S_OK);
        Bstr result;
        // The input path does not exist, yet the call itself returns S_OK; the failure arrives as
        // the result text.
        ASSERT_EQ(engine->getQuillonFile(Bstr("/nonexistent/in.pdf").get(),
                                         Bstr("/nonexistent/out.pdf").get(), result.out()),
                  S_OK);
        EXPECT_EQ(result.view(), "Document error\n");
    }

    TempDir dir;
    // dir is declared first, so the registry file path can be built from it.
    const std::string registryFile = dir.file("registry.ini");
    ScopedEnv registryEnv{"QUILLON_REGISTRY", registryFile};
    ScopedEnv configEnv{"XDG_CONFIG_HOME", dir.file("config")};
    // QUILLON_MODULE is unset so there is no fallback module unless a test sets one; QUILLON_TRACE
    // is set to off for the loaded library.
    ScopedEnv moduleEnv{"QUILLON_MODULE", std::nullopt};
    ScopedEnv traceEnv{"QUILLON_TRACE", "off"};
    // canonical gives the module path in the form the registration tests compare with the stored
    // value, and throws if the built file is missing.
    const std::string modulePath = std::filesystem::canonical(QUILLON_MODULE_FILE).string();
    // RTLD_NOW resolves all symbols at load time; RTLD_LOCAL keeps them out of global lookup, so
    // the entry points are reached only through dlsym on this handle.
    void* handle = dlopen(QUILLON_MODULE_FILE, RTLD_NOW | RTLD_LOCAL);
};

TEST_F(ServerModule, ExportsTheFourEntryPoints) {
    for (const char* name :
         {kDllCanUnloadNow, kDllGetClassObject, kDllRegisterServer, kDllUnregisterServer}) {
        EXPECT_NE(dlsym(handle, name), nullptr) << name;
    }
}

TEST_F(ServerModule, HandsOutTheClassObjectOfItsOneClass) {
    auto getClassObject = entry<DllGetClassObjectFunction>(kDllGetClassObject);
    ComPtr<IUnknown> object;
    // A class id other than CLSID_QuillonCom is refused as not available. The right class asked
    // for any interface but IClassFactory gives E_NOINTERFACE, and a null out-pointer gives
    // E_POINTER.
    EXPECT_EQ(getClassObject(IID_IQuillonCom, IID_IClassFactory, object.outVoid()),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(getClassObject(CLSID_QuillonCom, IID_IQuillonCom, object.outVoid()), E_NOINTERFACE);
    EXPECT_EQ(getClassObject(CLSID_QuillonCom, IID_IClassFactory, nullptr), E_POINTER);
    EXPECT_EQ(getClassObject(CLSID_QuillonCom, IID_IClassFactory, object.outVoid()), S_OK);
}

TEST_F(ServerModule, CanUnloadOnlyWithoutObjectsOrLocks) {
    // The engine from this test program's own code is not counted by the loaded library, so the
    // first call still returns S_OK.
    auto inProcess = test::newEngine();  // an engine of this program must not count for the module
    ASSERT_EQ(canUnloadNow(), S_OK);
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(entry<DllGetClassObjectFunction>(kDllGetClassObject)(CLSID_QuillonCom, IID_IClassFactory,
                                                                   factory.outVoid()),
              S_OK);
    // A live class factory alone keeps the library from unloading.
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    ComPtr<IDispatch> engine;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, engine.outVoid()), S_OK);
    // The lock outlives both the factory and the engine. Only LockServer(0), here through a fresh
    // factory, releases it, and S_OK returns once that factory is gone too.
    factory->LockServer(1);
    factory.reset();
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    engine.reset();
    EXPECT_EQ(canUnloadNow(), S_FALSE) << "still locked";

    ASSERT_EQ(entry<DllGetClassObjectFunction>(kDllGetClassObject)(CLSID_QuillonCom, IID_IClassFactory,
                                                                   factory.outVoid()),
              S_OK);
    factory->LockServer(0);
    factory.reset();
    EXPECT_EQ(canUnloadNow(), S_OK);
}

TEST_F(ServerModule, RegistrationRoundTripKeepsOtherEntries) {
    const std::string foreign = "[Other.Thing\\CLSID]\n@={00000000-1111-2222-3333-444444444444}\n";
    // Starts from a file holding another program's key, which registration must keep and which
    // unregistration must leave as the only content.
    std::ofstream(registryFile) << foreign;
    ASSERT_EQ(registerServer(), S_OK);
    const std::string once = registry().text();
    ASSERT_EQ(registerServer(), S_OK);
    EXPECT_EQ(registry().text(), once) << "registering twice adds nothing";

    const std::string clsid = "CLSID\\{8FFB6D4F-1231-4A72-9F20-6D6F10FB5B95}";
    const std::string libid = "{1AAFD181-CFF5-427F-91CD-9149A7B96CDD}";
    const std::string iface = "Interface\\{85EF0B38-6CBC-45FA-8E91-A2721534A6FE}";
    const std::string folder = std::filesystem::path(modulePath).parent_path().string();
    struct Expected {
        std::string key, name, value;
    };
    // substr(6) drops the leading "CLSID\\", so the ProgID keys hold the bare braced class id;
    // HELPDIR holds the folder of the module.
    const Expected expected[] = {
        {clsid, "@", "QuillonCom Class"},
        {clsid + "\\ProgID", "@", "Quillon.QuillonCom.1"},
        {clsid + "\\VersionIndependentProgID", "@", "Quillon.QuillonCom"},
        {clsid + "\\InprocServer32", "@", modulePath},
        {clsid + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {clsid + "\\TypeLib", "@", libid},
        {"Quillon.QuillonCom.1\\CLSID", "@", clsid.substr(6)},
        {"Quillon.QuillonCom\\CLSID", "@", clsid.substr(6)},
        {"Quillon.QuillonCom\\CurVer", "@", "Quillon.QuillonCom.1"},
        {"TypeLib\\" + libid + "\\1.0", "@", "Quillon 1.0 Type Library"},
        {"TypeLib\\" + libid + "\\1.0", "Name", "QuillonLib"},
        {"TypeLib\\" + libid + "\\1.0\\409\\linux", "@", modulePath},
        {"TypeLib\\" + libid + "\\1.0\\HELPDIR", "@", folder},
        {iface, "@", "IQuillonCom"},
        {iface, "HelpString", "IQuillonCom Interface"},
        {iface + "\\TypeLib", "Version", "1.0"},
        {"Other.Thing\\CLSID", "@", "{00000000-1111-2222-3333-444444444444}"},
    };
    RegistryFile registered = registry();
    for (const Expected& e : expected) {
        EXPECT_EQ(registered.value(e.key, e.name), e.value) << e.key << " " << e.name;
    }
    // Programmable is created as a key with no value.
    EXPECT_TRUE(registered.hasKey(clsid + "\\Programmable"));

    ASSERT_EQ(unregisterServer(), S_OK);
    // Both sides go through the parser, so only the content is compared, not the original layout.
    EXPECT_EQ(registry().text(), RegistryFile::parse(foreign).text());
}

TEST_F(ServerModule, RegistrationGoesUnderTheConfigFolderByDefault) {
    // With no explicit file, registration follows XDG_CONFIG_HOME, which the fixture points at
    // dir/config.
    ScopedEnv noExplicitFile("QUILLON_REGISTRY", std::nullopt);
    ASSERT_EQ(registerServer(), S_OK);
    const std::string file = dir.file("config/quillon/registry.ini");
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(RegistryFile::load(file)->value("Quillon.QuillonCom\\CurVer", "@"), "Quillon.QuillonCom.1");
}

TEST_F(ServerModule, CreatesTheRegisteredClassByClassIdAndProgId) {
    ASSERT_EQ(registerServer(), S_OK);
    {
        ComPtr<IUnknown> byClass;
        ASSERT_EQ(createInstance(CLSID_QuillonCom, IID_IUnknown, byClass.outVoid()), S_OK);
        // S_FALSE while byClass lives shows that the object counts for the same loaded library the
        // fixture opened.
        EXPECT_EQ(canUnloadNow(), S_FALSE) << "the object does not come from the loaded module";
        expectWorkingEngine(byClass.get());
    }
    // ProgIDs match regardless of case, and a braced class id string is accepted as a name.
    for (const char* name : {"Quillon.QuillonCom", "Quillon.QuillonCom.1", "quillon.quilloncom",
                             "{8FFB6D4F-1231-4A72-9F20-6D6F10FB5B95}"}) {
        SCOPED_TRACE(name);
        ComPtr<IDispatch> byName;
        ASSERT_EQ(createInstance(name, IID_IDispatch, byName.outVoid()), S_OK);
        expectWorkingEngine(byName.get());
    }
    // Every object is released here, so the library reports that it can unload and
    // CoFreeUnusedLibraries removes it from LoadedModules.
    EXPECT_EQ(canUnloadNow(), S_OK);

    ASSERT_TRUE(LoadedModules::instance().isLoaded(modulePath));
    CoFreeUnusedLibraries();
    EXPECT_FALSE(LoadedModules::instance().isLoaded(modulePath));
}

TEST_F(ServerModule, ProgIdFollowsCurVerInTheRegistry) {
    // Some.Alias has only a CurVer entry, which leads to the versioned ProgID and its class id.
    // With no InprocServer32 entry, the module comes from QUILLON_MODULE.
    std::ofstream(registryFile)
        << "[Some.Alias\\CurVer]\n@=Quillon.QuillonCom.1\n"
           "[Quillon.QuillonCom.1\\CLSID]\n@={8FFB6D4F-1231-4A72-9F20-6D6F10FB5B95}\n";
    ScopedEnv module("QUILLON_MODULE", modulePath);
    ComPtr<IUnknown> object;
    ASSERT_EQ(createInstance("Some.Alias", IID_IUnknown, object.outVoid()), S_OK);
    // A name found neither in the registry nor as a class id string fails with CO_E_CLASSSTRING.
    EXPECT_EQ(createInstance("Some.Other", IID_IUnknown, object.outVoid()), CO_E_CLASSSTRING);
}

TEST_F(ServerModule, FallsBackToTheModuleNamedInTheEnvironment) {
    // No registry file has been written yet, so the class is found only through QUILLON_MODULE.
    ScopedEnv module("QUILLON_MODULE", modulePath);
    ComPtr<IQuillonCom> engine;
    ASSERT_EQ(createInstance("Quillon.QuillonCom", IID_IQuillonCom, engine.outVoid()), S_OK);
    expectWorkingEngine(engine.get());

    // A registration whose module is gone falls back as well.
    std::ofstream(registryFile) << "[CLSID\\{8FFB6D4F-1231-4A72-9F20-6D6F10FB5B95}\\InprocServer32]\n"
                                   "@=/nonexistent/libquillon.so\n";
    ComPtr<IUnknown> again;
    EXPECT_EQ(createInstance(CLSID_QuillonCom, IID_IUnknown, again.outVoid()), S_OK);
}

TEST_F(ServerModule, ReportsClassesItCannotServe) {
    ComPtr<IUnknown> object;
    // With no registry entry and no QUILLON_MODULE, the class id is not registered.
    EXPECT_EQ(createInstance(CLSID_QuillonCom, IID_IUnknown, object.outVoid()), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(createInstance("No.Such.Class", IID_IUnknown, object.outVoid()), CO_E_CLASSSTRING);

    std::ofstream(registryFile) << "[CLSID\\{8FFB6D4F-1231-4A72-9F20-6D6F10FB5B95}\\InprocServer32]\n"
                                   "@=/nonexistent/libquillon.so\n";
    // A registered module that cannot be loaded gives CO_E_DLLNOTFOUND when there is no fallback;
    // the same entry succeeds once QUILLON_MODULE is set.
    EXPECT_EQ(createInstance(CLSID_QuillonCom, IID_IUnknown, object.outVoid()), CO_E_DLLNOTFOUND);

    ScopedEnv module("QUILLON_MODULE", modulePath);
    // With the module available, the class id and then the interface decide the result; a failed
    // call leaves object empty.
    EXPECT_EQ(createInstance(IID_IQuillonCom, IID_IUnknown, object.outVoid()), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(createInstance(CLSID_QuillonCom, IID_IClassFactory, object.outVoid()), E_NOINTERFACE);
    EXPECT_FALSE(object);
}

}  // namespace
}  // namespace quillon
