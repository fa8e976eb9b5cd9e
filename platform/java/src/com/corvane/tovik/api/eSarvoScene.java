package com.corvane.tovik.api;

/** Share scenes of the second messenger. */
public enum eSarvoScene {
    Session(0),
    Timeline(1);

    private final int value;

    eSarvoScene(int value) {
        this.value = value;
    }

    public int val() {
        return value;
    }

    /** The value of an integer; null for one the SDK does not know. */
    public static eSarvoScene getEnum(int value) {
        for (eSarvoScene e : values()) {
            if (e.value == value) return e;
        }
        return null;
    }
}
