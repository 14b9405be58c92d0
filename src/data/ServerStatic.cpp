#include "data/ServerStatic.h"

void ServerStatic::Clear() {
    object_set.clear();
    initialized = false;
    ++generation_;
}
