package com.corvane.tovik.api;

/** Share scenes of the first messenger. */
public enum ePimScene {
    Zone(1),
    Friend(2);

    private final int value;

    ePimScene(int value) {
        this.value = value;
    }

    public int val() {
        return value;
    }

    /** The value of an integer; null for one the SDK does not know. */
    public static ePimScene getEnum(int value) {
        for (ePimScene e : values()) {
            if (e.value == value) return e;
        }
        return null;
    }
}
