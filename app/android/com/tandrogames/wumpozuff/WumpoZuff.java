package com.tandrogames.wumpozuff;

/**
 * The activity that hosts the native game on a phone: it loads libwumpozuff.so, hands itself to the
 * native bridge and offers the methods the bridge calls. The advertising and page services live behind
 * {@link Services}; without one, every advertisement reports failure at once, so the game moves on.
 *
 * <p>Built here against the plain Java library (no Android classes), as the bridge's tests compile it.
 */
public class WumpoZuff {
    /** What a platform offers the activity: advertisements and pages. */
    public interface Services {
        /** Shows an interstitial; reports through {@link WumpoZuff#onAdsShownJNI} or {@link WumpoZuff#onAdsFailedJNI}. */
        void showInterstitial(WumpoZuff activity);

        void prepareInterstitial(WumpoZuff activity);

        void openMoreGames();

        void prepareMoreGames();

        void openSocialPage();

        void levelStarted(int levelNumber);

        void gameStarted();
    }

    static {
        System.loadLibrary("wumpozuff");
    }

    private final Services services;

    public WumpoZuff() {
        this(null);
    }

    public WumpoZuff(Services services) {
        this.services = services;
    }

    /** Gives the native bridge its host: this activity, once it exists. */
    public void start() {
        initUtils(this);
    }

    // Called by the native bridge.

    public void showAds() {
        if (services == null) {
            onAdsFailedJNI();
        } else {
            services.showInterstitial(this);
        }
    }

    public void caheAds() {
        if (services != null) services.prepareInterstitial(this);
    }

    public void moreGames() {
        if (services != null) services.openMoreGames();
    }

    public void cacheMoreApps() {
        if (services != null) services.prepareMoreGames();
    }

    public void showFacebook() {
        if (services != null) services.openSocialPage();
    }

    public void levelStarted(int levelNumber) {
        if (services != null) services.levelStarted(levelNumber);
    }

    public void gameStarted() {
        if (services != null) services.gameStarted();
    }

    // The native bridge.

    native void initUtils(Object host);

    public native void onAdsShownJNI();

    public native void onAdsFailedJNI();

    public native void onAdsReadyJNI();
}
