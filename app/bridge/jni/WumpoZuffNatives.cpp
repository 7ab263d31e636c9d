// The functions the Java class com.tandrogames.wumpozuff.WumpoZuff declares native, and the library's
// load hook.
#include <jni.h>

#include "app/bridge/XBGameUtilsBridge.h"
#include "app/bridge/XBGameUtilsProtocol.h"
#include "app/bridge/jni/XBJniHost.h"

using vorn::XBGameUtilsProtocol;

extern "C" {

// Records the VM for getJNIEnv and makes the protocol the game's platform bridge.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    vorn::XBJniHost::setJavaVM(vm);
    vorn::XBGameUtilsBridge::install();
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_tandrogames_wumpozuff_WumpoZuff_initUtils(JNIEnv* env, jobject /*self*/,
                                                                          jobject host) {
    XBGameUtilsProtocol::initWithJNI(env, host);
}

JNIEXPORT void JNICALL Java_com_tandrogames_wumpozuff_WumpoZuff_onAdsShownJNI(JNIEnv* /*env*/,
                                                                              jobject /*self*/) {
    XBGameUtilsProtocol::_onAdsShown();
}

JNIEXPORT void JNICALL Java_com_tandrogames_wumpozuff_WumpoZuff_onAdsFailedJNI(JNIEnv* /*env*/,
                                                                               jobject /*self*/) {
    XBGameUtilsProtocol::_onAdsFailed();
}

JNIEXPORT void JNICALL Java_com_tandrogames_wumpozuff_WumpoZuff_onAdsReadyJNI(JNIEnv* /*env*/,
                                                                              jobject /*self*/) {
    XBGameUtilsProtocol::_onAdsReady();
}

} // extern "C"
