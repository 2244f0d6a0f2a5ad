#pragma once

namespace mvaddr {

// Stand-in for the per-thread initialisation of the scripting runtime: a
// nesting count per thread. Every object that holds script engines adds one
// on creation (and on copy) and takes one off on destruction, after releasing
// its engines; the count must balance on every thread.
void ComInitialize();
void ComUninitialize();
// The calling thread's current nesting depth.
int ComInitCount();

// Adds one to the calling thread's count for its lifetime.
class ComScope {
  public:
    ComScope() { ComInitialize(); }
    ~ComScope() { ComUninitialize(); }
    ComScope(const ComScope&) : ComScope() {}
    ComScope& operator=(const ComScope&) { return *this; }
};

}  // namespace mvaddr
