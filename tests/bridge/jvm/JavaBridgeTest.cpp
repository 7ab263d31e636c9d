// The bridge in a real Java VM: the VM loads libwumpozuff.so for the activity class, Java hands the
// host over with initUtils, and the game's calls reach the Java host's methods.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <jni.h>

#include "app/bridge/XBGameUtilsProtocol.h"
#include "bridge/BridgeOperations.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/bridge/XBPlatformBridge.h"

using engine::LogCapture;
using vorn::XBGameUtilsProtocol;

namespace {

// One VM per process (a VM cannot be made twice), created on first use on the main thread.
JNIEnv* vmEnv() {
    // The lambda runs once for the process, so a failed start is remembered as well: later calls
    // get the same pointer back and no second VM is tried. The JNIEnv belongs to the thread that
    // made it, so only code on the test thread may use it.
    static JNIEnv* env = [] {
        // JavaVMOption holds bare char pointers that are not const, so the option texts sit in
        // local strings that must outlive the JNI_CreateJavaVM call. The two macros have to be
        // string literals, because they are joined to the prefix at compile time.
        std::string classPath = "-Djava.class.path=" WUMPO_JAVA_CLASSES;
        std::string libraryPath = "-Djava.library.path=" WUMPO_BRIDGE_LIBRARY_DIR;
        // Lets the VM check the JNI calls themselves, for instance one made while an exception is
        // still pending.
        std::string checks = "-Xcheck:jni";
        std::vector<JavaVMOption> options(3);
        options[0].optionString = classPath.data();
        options[1].optionString = libraryPath.data();
        options[2].optionString = checks.data();
        JavaVMInitArgs arguments{};
        arguments.version = JNI_VERSION_1_8;
        arguments.nOptions = static_cast<jint>(options.size());
        arguments.options = options.data();
        JavaVM* vm = nullptr;
        JNIEnv* created = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&created), &arguments) != JNI_OK) return created;
        return created;
    }();
    return env;
}

class JavaBridgeTest : public testing::Test {
  protected:
    void SetUp() override {
        env = vmEnv();
        ASSERT_NE(env, nullptr) << "no Java VM";
        driver = env->FindClass("com/tandrogames/wumpozuff/BridgeDriver"); // loads the library
        // A failed FindClass leaves an exception pending. It is printed and cleared here, before
        // the null check ends the test.
        ASSERT_TRUE(expectNoJavaException());
        ASSERT_NE(driver, nullptr);
        // Every test begins with a level started, so one that needs there to be none must undo
        // this itself.
        startLevel(4);
    }
    void TearDown() override {
        // The VM outlives the test, so an exception still pending here would turn up in the next
        // test's SetUp.
        EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
        engine::AutoreleasePool::shared().drain();
    }

    // True when nothing is pending. Otherwise the exception is printed, cleared and counted as a
    // failure without ending the test, since few JNI functions may be called while one is pending.
    bool expectNoJavaException() {
        if (!env->ExceptionCheck()) return true;
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << "Java threw";
        return false;
    }

    // `factory` names a static Java method without arguments. The result is a local reference,
    // good only on this thread.
    jobject makeHost(const char* factory) {
        jmethodID method = env->GetStaticMethodID(driver, factory, "()Ljava/lang/Object;");
        jobject host = env->CallStaticObjectMethod(driver, method);
        expectNoJavaException();
        return host;
    }

    // The signature must be that of a static void method with a single object argument. A null
    // argument is passed on as Java null, which is how a missing host is tried.
    void callDriver(const char* name, const char* signature, jobject argument) {
        env->CallStaticVoidMethod(driver, env->GetStaticMethodID(driver, name, signature), argument);
        expectNoJavaException();
    }

    void initUtils(jobject host) { callDriver("initUtils", "(Ljava/lang/Object;)V", host); }

    // The tests read the flags right after this returns, so the Java method must have finished its
    // report by then, whatever thread it used.
    void report(const char* which) {
        jstring text = env->NewStringUTF(which);
        callDriver("reportFromAnotherThread", "(Ljava/lang/String;)V", text);
        // The test thread never returns into Java, so the VM would not release this reference by
        // itself here.
        env->DeleteLocalRef(text);
    }

    std::string callsOf(jobject host) {
        jmethodID method = env->GetStaticMethodID(driver, "calls", "(Ljava/lang/Object;)Ljava/lang/String;");
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(driver, method, host));
        if (!expectNoJavaException() || !text) return "<none>";
        const char* chars = env->GetStringUTFChars(text, nullptr);
        // The characters are copied before they are released, because the pointer is invalid
        // afterwards.
        std::string calls(chars);
        env->ReleaseStringUTFChars(text, chars);
        env->DeleteLocalRef(text);
        return calls;
    }

    int staticInt(const char* name) {
        jint value = env->CallStaticIntMethod(driver, env->GetStaticMethodID(driver, name, "()I"));
        expectNoJavaException();
        return value;
    }

    bool staticBool(const char* name) {
        jboolean value = env->CallStaticBooleanMethod(driver, env->GetStaticMethodID(driver, name, "()Z"));
        expectNoJavaException();
        return value == JNI_TRUE;
    }

    JNIEnv* env = nullptr;
    jclass driver = nullptr;
};

TEST_F(JavaBridgeTest, WithoutInitUtilsEveryOperationOnlyLogs) {
    // The host is static and may remain from an earlier test in this process, so it is taken away
    // explicitly.
    XBGameUtilsProtocol::setHost(nullptr); // as before the activity's initUtils
    // One capture spans the whole loop: the comparison fails on a missing line, an extra one or a
    // changed order.
    LogCapture logged;
    std::vector<std::string> expected;
    for (const BridgeOperation& operation : bridgeOperations()) {
        operation.run();
        expected.push_back(operation.logLine);
    }
    EXPECT_EQ(logged.lines(), expected);
}

TEST_F(JavaBridgeTest, InitUtilsFromJavaMakesEveryOperationReachItsHostMethod) {
    jobject host = makeHost("recordingHost");
    initUtils(host);
    std::string expected;
    for (const BridgeOperation& operation : bridgeOperations()) {
        SCOPED_TRACE(operation.logLine);
        // A fresh capture for each operation ties its single log line to that operation.
        LogCapture logged;
        operation.run();
        EXPECT_TRUE(expectNoJavaException());
        EXPECT_EQ(logged.lines(), std::vector<std::string>{operation.logLine});
        // Grows as "a", then "a,b". Comparing the whole history after each step also catches a
        // call made twice or one that reached the wrong method.
        expected += (expected.empty() ? "" : ",") + std::string(operation.hostCall);
        EXPECT_EQ(callsOf(host), expected);
    }
    // The game's own seam leads to the same place (installed when the VM loaded the library).
    vorn::XBPlatformBridge::shared().onGameStarted();
    EXPECT_EQ(callsOf(host), expected + ",gameStarted");
}

TEST_F(JavaBridgeTest, ReportsFromAnotherJavaThreadSetTheFlags) {
    initUtils(makeHost("recordingHost"));
    EXPECT_FALSE(XBGameUtilsProtocol::areAdsReady()); // cleared by initUtils
    report("ready");
    EXPECT_TRUE(XBGameUtilsProtocol::areAdsReady());

    LogCapture logged;
    XBGameUtilsProtocol::showAdsNextInterstitial("main");
    EXPECT_FALSE(XBGameUtilsProtocol::isAdShown());
    report("failed");
    // The flag is set by a failed ad as well as by a shown one: it tells that the request was
    // answered, not that an ad was seen.
    EXPECT_TRUE(XBGameUtilsProtocol::isAdShown());
    EXPECT_EQ(logged.count("c++ Ads Failed"), 1u);

    XBGameUtilsProtocol::showAdsNextInterstitial("main"); // a new request forgets the last report
    EXPECT_FALSE(XBGameUtilsProtocol::isAdShown());
    report("shown");
    EXPECT_TRUE(XBGameUtilsProtocol::isAdShown());
    EXPECT_EQ(logged.count("c++ Ads Shown"), 1u);

    // A new host starts with the ready flag cleared, even though the previous one had reported
    // ready.
    initUtils(makeHost("recordingHost"));
    EXPECT_FALSE(XBGameUtilsProtocol::areAdsReady());
}

TEST_F(JavaBridgeTest, HostMissingAMethodOrThrowingFromOneLeavesTheBridgeWorking) {
    jobject partial = makeHost("partialHost");
    LogCapture logged;
    initUtils(partial);
    // Counted before any operation runs, so the missing methods are noticed when the host is
    // handed over, not at the first call.
    EXPECT_EQ(logged.count("has no method"), 2u);
    EXPECT_EQ(logged.count("has no method caheAds()V"), 1u);
    EXPECT_EQ(logged.count("has no method levelStarted(I)V"), 1u);
    for (const BridgeOperation& operation : bridgeOperations())
        operation.run();
    EXPECT_TRUE(expectNoJavaException());
    // The two missing methods leave no entry and raise no exception; the other five calls still
    // arrive in order.
    EXPECT_EQ(callsOf(partial), "gameStarted,moreGames,showFacebook,showAds,cacheMoreApps");

    jobject throwing = makeHost("throwingHost");
    initUtils(throwing);
    XBGameUtilsProtocol::showMoreGames();
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(logged.count("the host's moreGames threw"), 1u);
    XBGameUtilsProtocol::onGameStarted();
    // The throwing method was recorded before it threw, and the call after it still reaches the
    // same host.
    EXPECT_EQ(callsOf(throwing), "moreGames,gameStarted");
}

TEST_F(JavaBridgeTest, SecondInitUtilsLetsTheFirstHostGoAndANullHostIsIgnored) {
    jobject second = makeHost("recordingHost");
    callDriver("initUtilsTwice", "(Ljava/lang/Object;)V", second);
    // A global reference keeps its object alive, so the first host can be collected only once the
    // bridge has let go of it.
    EXPECT_TRUE(staticBool("replacedHostCollected")) << "the first host's global reference was kept";

    LogCapture logged;
    initUtils(nullptr);
    EXPECT_EQ(logged.count("initUtils without a host object; ignored"), 1u);
    XBGameUtilsProtocol::onGameStarted();
    // The null host did not replace the second one, which still receives calls.
    EXPECT_EQ(callsOf(second), "gameStarted");
}

TEST_F(JavaBridgeTest, LevelStartedWithoutACurrentLevelIsSkipped) {
    jobject host = makeHost("recordingHost");
    initUtils(host);
    // Undoes the level started in SetUp.
    vorn::XBGameManager::sharedGameManager()->doInit(); // no pack
    LogCapture logged;
    XBGameUtilsProtocol::onLevelStarted();
    EXPECT_EQ(logged.count("level started"), 1u);
    EXPECT_EQ(logged.count("no current level"), 1u);
    // The operation is still logged, but without a level there is no number to pass, so the host
    // is not called.
    EXPECT_EQ(callsOf(host), "");
}

TEST_F(JavaBridgeTest, NativeThreadIsAttachedForItsCallsAndDetachedWhenItEnds) {
    jobject host = makeHost("recordingHost");
    initUtils(host);
    const int threadsBefore = staticInt("liveThreads");
    // The VM does not know a std::thread, which must be attached before it can make JNI calls.
    std::thread caller([] {
        XBGameUtilsProtocol::onGameStarted();
        XBGameUtilsProtocol::showFacebook();
    });
    // The count below is meaningful only after the join, when the thread has ended; one left
    // attached would still be counted.
    caller.join();
    EXPECT_EQ(callsOf(host), "gameStarted,showFacebook");
    EXPECT_EQ(staticInt("liveThreads"), threadsBefore);
}

} // namespace
