package com.tandrogames.wumpozuff;

/** Offers all seven host methods and records them. */
class RecordingHost extends Recorder {
    public void showAds() { record("showAds"); }

    public void moreGames() { record("moreGames"); }

    public void showFacebook() { record("showFacebook"); }

    public void levelStarted(int levelNumber) { record("levelStarted(" + levelNumber + ")"); }

    public void gameStarted() { record("gameStarted"); }

    public void caheAds() { record("caheAds"); }

    public void cacheMoreApps() { record("cacheMoreApps"); }
}
