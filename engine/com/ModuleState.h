#pragma once

#include <atomic>

// The counts that decide whether a module may be unloaded: live objects it has handed out (class
// factories included) and locks taken by clients through IClassFactory::LockServer. One per module.
namespace quillon::com {

class ModuleState {
  public:
    static ModuleState& instance();

    void objectCreated() { ++objects_; }
    void objectDestroyed() { --objects_; }
    void lock() { ++locks_; }
    void unlock() { --locks_; }

    long objectCount() const { return objects_; }
    long lockCount() const { return locks_; }
    bool canUnload() const { return objects_ == 0 && locks_ == 0; }

  private:
    ModuleState() = default;

    std::atomic<long> objects_{0};
    std::atomic<long> locks_{0};
};

// Counts one object of the module for as long as it lives; a base of every object the module creates.
class ModuleObject {
  protected:
    ModuleObject() { ModuleState::instance().objectCreated(); }
    ~ModuleObject() { ModuleState::instance().objectDestroyed(); }
    ModuleObject(const ModuleObject&) = delete;
    ModuleObject& operator=(const ModuleObject&) = delete;
};

}  // namespace quillon::com
