package com.corvane.tovik.consts;

/** The messengers. */
public enum EPlatform {
    ePlatform_None(0),
    ePlatform_Sarvo(1),
    ePlatform_Pim(2);

    private final int value;

    EPlatform(int value) {
        this.value = value;
    }

    public int val() {
        return value;
    }

    /** The value of an integer; null for one the SDK does not know. */
    public static EPlatform getEnum(int value) {
        for (EPlatform e : values()) {
            if (e.value == value) return e;
        }
        return null;
    }
}
