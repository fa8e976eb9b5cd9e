package com.corvane.tovik.notice;

/** Screen directions. */
public enum eScreenDir {
    Landscape(1),
    Portrait(2);

    private final int value;

    eScreenDir(int value) {
        this.value = value;
    }

    public int val() {
        return value;
    }

    /** The value of an integer; null for one the SDK does not know. */
    public static eScreenDir getEnum(int value) {
        for (eScreenDir e : values()) {
            if (e.value == value) return e;
        }
        return null;
    }
}
