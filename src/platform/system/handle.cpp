#include "platform/system/handle.h"

#include <cstdio>
#include <cstdlib>

void Trackable::failOnDeadHandle() {
  std::fputs("Reached through a handle whose object no longer exists\n", stderr);
  std::abort();
}
