#pragma once

#include <array>
#include <atomic>
#include <mutex>

#include <jni.h>

#include "app/bridge/XBBridgeHost.h"

namespace vorn {

// The Java host object of the activity, called through JNI. Its methods are looked up once by name
// and signature; a method the object's class lacks is logged and its calls are skipped. A Java
// exception thrown by a host method is described and cleared after the call, so the next JNI call is
// legal.
//
// `attach` may run on the Java thread while the game calls on its own: the reference and the method
// ids are kept under a lock.
class XBJniHost : public XBBridgeHost {
  public:
    static XBJniHost& shared();

    // The VM the library was loaded into (JNI_OnLoad), or null.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // Holds a global reference to `host` (dropping the one held before) and looks up its methods.
    // A null host is logged and ignored.
    void attach(JNIEnv* env, jobject host);

    void showAds() override { call(kShowAds); }
    void moreGames() override { call(kMoreGames); }
    void showFacebook() override { call(kShowFacebook); }
    void levelStarted(int levelNumber) override;
    void gameStarted() override { call(kGameStarted); }
    void caheAds() override { call(kCaheAds); }
    void cacheMoreApps() override { call(kCacheMoreApps); }

  private:
    // In the order they are looked up.
    enum Method {
        kShowAds,
        kMoreGames,
        kShowFacebook,
        kLevelStarted,
        kGameStarted,
        kCaheAds,
        kCacheMoreApps
    };
    static constexpr std::size_t kMethodCount = 7;

    void lookUpMethods(JNIEnv* env);
    void call(Method method, const jvalue* arguments = nullptr);

    // Recursive: a host method may call back into the library (initUtils again) on the same thread.
    std::recursive_mutex lock_;
    jobject host_ = nullptr;
    std::array<jmethodID, kMethodCount> methods_{};
};

} // namespace vorn
