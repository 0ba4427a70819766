#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The per-user component registry: a text file of keys and named values, shaped like the platform's
// registry so that registration data keeps its familiar paths.
//
// Format (UTF-8, one item per line):
//   ; comment                      lines starting with ';' or '#' are ignored
//   [CLSID\{...}\InprocServer32]   opens a key; components of its path are separated by '\'
//   @=/usr/lib/libquillon.so       the key's default value
//   ThreadingModel=Apartment       a named value: the name ends at the first '=', the value runs to the
//                                  end of the line, verbatim
// A key may hold no values. Key paths and value names compare without regard to ASCII case. Values
// cannot hold line breaks. Blank lines are ignored; a trailing CR is dropped.
//
// The file is $QUILLON_REGISTRY when that is set, else $XDG_CONFIG_HOME/quillon/registry.ini, else
// ~/.config/quillon/registry.ini.
namespace quillon::com {

class RegistryFile {
  public:
    static constexpr std::string_view kDefaultValue = "@";

    // Where the registry file of this user lives.
    static std::string path();

    // Reads `file`; a file that does not exist reads as an empty registry. nullopt if it exists but
    // cannot be read.
    static std::optional<RegistryFile> load(const std::string& file);
    static RegistryFile parse(std::string_view text);

    // Writes the whole registry to `file`, creating its folder, through a temporary file renamed into
    // place. False if that fails.
    bool save(const std::string& file) const;
    std::string text() const;

    bool hasKey(std::string_view key) const;
    std::optional<std::string> value(std::string_view key, std::string_view name) const;
    void createKey(std::string_view key);
    // False if the value holds a line break, which the format cannot carry.
    bool setValue(std::string_view key, std::string_view name, std::string_view value);
    void removeValue(std::string_view key, std::string_view name);
    // Removes the key when it holds no values.
    void removeKeyIfEmpty(std::string_view key);

  private:
    struct Key {
        std::string path;
        std::vector<std::pair<std::string, std::string>> values;
    };

    Key* findKey(std::string_view key);
    const Key* findKey(std::string_view key) const;

    std::vector<Key> keys_;
};

}  // namespace quillon::com
