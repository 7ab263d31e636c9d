package com.tandrogames.wumpozuff;

import java.lang.ref.WeakReference;

/** What the bridge's tests do on the Java side: start the activity, make hosts, report from threads. */
final class BridgeDriver {
    private static final WumpoZuff activity = new WumpoZuff();
    private static WeakReference<Object> replacedHost;

    private BridgeDriver() {}

    static Object recordingHost() { return new RecordingHost(); }

    static Object partialHost() { return new PartialHost(); }

    static Object throwingHost() { return new ThrowingHost(); }

    /** initUtils from Java, as the activity does. */
    static void initUtils(Object host) {
        activity.initUtils(host);
    }

    /** Hands over a host kept nowhere else, then `next`: the first may be collected only if the bridge let it go. */
    static void initUtilsTwice(Object next) {
        Object first = new RecordingHost();
        replacedHost = new WeakReference<>(first);
        activity.initUtils(first);
        activity.initUtils(next);
    }

    static boolean replacedHostCollected() {
        for (int attempt = 0; attempt < 5 && replacedHost.get() != null; ++attempt) System.gc();
        return replacedHost.get() == null;
    }

    static String calls(Object host) {
        return ((Recorder) host).calls();
    }

    /** Sends "shown", "failed" or "ready" from a Java thread of its own and waits for it. */
    static void reportFromAnotherThread(String report) throws InterruptedException {
        Thread reporter = new Thread(() -> {
            switch (report) {
                case "shown" -> activity.onAdsShownJNI();
                case "failed" -> activity.onAdsFailedJNI();
                case "ready" -> activity.onAdsReadyJNI();
                default -> throw new IllegalArgumentException(report);
            }
        }, "ad reports");
        reporter.start();
        reporter.join();
    }

    /** Threads the VM knows of: a native thread it was never told has ended stays among them. */
    static int liveThreads() {
        return Thread.getAllStackTraces().size();
    }
}
