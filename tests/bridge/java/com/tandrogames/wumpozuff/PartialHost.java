package com.tandrogames.wumpozuff;

/** Lacks "caheAds" and has "levelStarted" with the wrong signature. */
class PartialHost extends Recorder {
    public void showAds() { record("showAds"); }

    public void moreGames() { record("moreGames"); }

    public void showFacebook() { record("showFacebook"); }

    public void levelStarted(long levelNumber) { record("levelStarted(long " + levelNumber + ")"); }

    public void gameStarted() { record("gameStarted"); }

    public void cacheMoreApps() { record("cacheMoreApps"); }
}
