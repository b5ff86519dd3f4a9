#pragma once
// Calls of a library opened at run time (dlopen) rather than linked, for libraries
// whose load would add to every start of the program while few runs use them.
#include <dlfcn.h>

namespace desktop {

// Sets `call` to the library's function of that name; false when it has none.
template <typename Call> bool FindCall(void* library, const char* name, Call& call)
{
    call = reinterpret_cast<Call>(dlsym(library, name));
    return call != nullptr;
}

}  // namespace desktop
