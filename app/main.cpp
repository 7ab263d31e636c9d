#include "engine/core/Log.h"

int main() {
    engine::log("wumpo: nothing to run yet");
    return 0;
}
