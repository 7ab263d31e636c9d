#pragma once

// The JNI types, declared as <jni.h> declares them, so that the desktop build needs no JDK.
#if defined(__ANDROID__)
struct _JNIEnv;
typedef _JNIEnv JNIEnv;
#else
struct JNIEnv_;
typedef JNIEnv_ JNIEnv;
#endif
class _jobject;
typedef _jobject* jobject;

namespace vorn {

class XBBridgeHost;

// The native side of the bridge to the platform: interstitial advertisements, the "more games" and
// social pages, and reports of game and level starts. Every operation writes its log line, then calls
// the host; without a host (no `initUtils` from Java, no desktop host installed) it only logs.
//
// The advertisement flags are set by reports that may come from another thread (the Java host's) and
// are read on the main thread, so they are atomic. Everything else runs on the main thread.
class XBGameUtilsProtocol {
  public:
    // An instance holds nothing; the main menu asks for one before calling `showMoreGames`.
    static XBGameUtilsProtocol* sharedProtocol();

    // The Java host object (JNI builds only): takes a global reference to it and looks up its methods.
    static void initWithJNI(JNIEnv* env, jobject host);
    // The calling thread's JNI environment, attaching the thread to the recorded VM when needed (it is
    // detached again when the thread ends); null without a VM or when attaching fails. JNI builds only.
    static JNIEnv* getJNIEnv();

    // The host the operations call, or null for none. Not held.
    static void setHost(XBBridgeHost* host);
    static XBBridgeHost* getHost();

    static void onGameStarted();
    // Reports the game manager's current level (its index + 1); skipped without one.
    static void onLevelStarted();
    static void showMoreGames();
    static void showFacebook();
    // Clears the shown flag, then asks for an interstitial. Returns true; nothing reads it.
    static bool showAdsNextInterstitial(const char* location);
    static void cacheAdsForLocation(const char* location);
    static void cacheMoreGames();
    // Whether the interstitial asked for last has been shown or has failed.
    static bool isAdShown();
    // Set by the host's ready report; nothing in the game reads it.
    static bool areAdsReady();

    // The host's reports; any thread.
    static void _onAdsShown();
    static void _onAdsFailed();
    static void _onAdsReady();
    // Forgets the ready report (a new host).
    static void clearAdsReady();

    // Banner advertisements: the game shows none.
    static void showAds(const char* location);
    static void hideAds();
};

} // namespace vorn
