package com.tandrogames.wumpozuff;

/** "moreGames" throws after recording; the others record. */
class ThrowingHost extends RecordingHost {
    @Override
    public void moreGames() {
        super.moreGames();
        throw new IllegalStateException("the page service is down");
    }
}
