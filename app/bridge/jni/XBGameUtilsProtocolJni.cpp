// The members of XBGameUtilsProtocol that speak JNI, built only where the JDK headers are.
#include <jni.h>

#include "app/bridge/XBGameUtilsProtocol.h"
#include "app/bridge/jni/XBJniHost.h"
#include "engine/core/Log.h"

namespace vorn {
namespace {

// Detaches the thread it belongs to when the thread ends, if getJNIEnv attached it.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};

thread_local AttachedThread attachedThread;

} // namespace

void XBGameUtilsProtocol::initWithJNI(JNIEnv* env, jobject host) {
    if (!env) {
        engine::log("++ mJVM NULL!!!");
        return;
    }
    XBJniHost& jniHost = XBJniHost::shared();
    jniHost.attach(env, host);
    if (!host) return;
    setHost(&jniHost);
    clearAdsReady();
}

JNIEnv* XBGameUtilsProtocol::getJNIEnv() {
    JavaVM* vm = XBJniHost::getJavaVM();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (status == JNI_OK) return env;
    if (status != JNI_EDETACHED) return nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    attachedThread.vm = vm;
    return env;
}

} // namespace vorn
