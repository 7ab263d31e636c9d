/*
 * Forwards the bridge operations to a Java object through JNI. attach stores the object and looks
 * up its method ids; later each operation goes through call, which fetches the current thread's
 * environment and invokes the stored id. One lock covers both, so the object cannot be swapped
 * while a call is running.
 */
#include "app/bridge/jni/XBJniHost.h"

#include "app/bridge/XBGameUtilsProtocol.h"
#include "engine/core/Log.h"

namespace vorn {
namespace {

struct MethodSignature {
    const char* name;
    const char* signature;
};

// The position in this table is the Method value used to index it and methods_, so the two orders
// must agree: "levelStarted" stands at index 3, which kLevelStarted must equal.
constexpr std::array<MethodSignature, 7> kSignatures = {{
    {"showAds", "()V"},
    {"moreGames", "()V"},
    {"showFacebook", "()V"},
    {"levelStarted", "(I)V"},
    {"gameStarted", "()V"},
    {"caheAds", "()V"},
    {"cacheMoreApps", "()V"},
}};

std::atomic<JavaVM*> recordedVM{nullptr};

} // namespace

XBJniHost& XBJniHost::shared() {
    static XBJniHost host;
    return host;
}

void XBJniHost::setJavaVM(JavaVM* vm) { recordedVM = vm; }

JavaVM* XBJniHost::getJavaVM() { return recordedVM; }

void XBJniHost::attach(JNIEnv* env, jobject host) {
    if (!host) {
        engine::log("XBGameUtilsProtocol: initUtils without a host object; ignored");
        return;
    }
    // The lock is recursive because call holds it while Java code runs, and that code may attach a
    // host again on the same thread.
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (host_) env->DeleteGlobalRef(host_);
    // A local reference ends with the native call that received it, so a global one is kept, and
    // the previous one is released first.
    host_ = env->NewGlobalRef(host);
    lookUpMethods(env);
}

void XBJniHost::lookUpMethods(JNIEnv* env) {
    jclass type = env->GetObjectClass(host_);
    for (std::size_t method = 0; method < kMethodCount; ++method) {
        const MethodSignature& wanted = kSignatures[method];
        methods_[method] = env->GetMethodID(type, wanted.name, wanted.signature);
        if (methods_[method]) continue;
        // A failed lookup leaves a Java exception pending, which must be cleared before the next
        // lookup. The null id stays in the table and makes call skip that method.
        env->ExceptionClear(); // NoSuchMethodError
        engine::log("XBGameUtilsProtocol: the host has no method %s%s; calls to it are skipped", wanted.name,
                    wanted.signature);
    }
    env->DeleteLocalRef(type);
}

void XBJniHost::levelStarted(int levelNumber) {
    jvalue argument;
    argument.i = levelNumber;
    call(kLevelStarted, &argument);
}

void XBJniHost::call(Method method, const jvalue* arguments) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (!host_ || !methods_[method]) return;
    JNIEnv* env = XBGameUtilsProtocol::getJNIEnv();
    if (!env) return;
    env->CallVoidMethodA(host_, methods_[method], arguments);
    // An exception left pending would disturb later JNI calls and surface in Java, so it is
    // logged, printed and cleared here.
    if (!env->ExceptionCheck()) return;
    engine::log("XBGameUtilsProtocol: the host's %s threw", kSignatures[method].name);
    env->ExceptionDescribe();
    env->ExceptionClear();
}

} // namespace vorn
