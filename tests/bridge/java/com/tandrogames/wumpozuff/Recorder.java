package com.tandrogames.wumpozuff;

import java.util.ArrayList;
import java.util.List;

/** A host of the bridge's tests: notes every call it gets, in order. */
class Recorder {
    private final List<String> calls = new ArrayList<>();

    synchronized void record(String call) {
        calls.add(call);
    }

    /** The calls so far, joined by ",". */
    synchronized String calls() {
        return String.join(",", calls);
    }
}
