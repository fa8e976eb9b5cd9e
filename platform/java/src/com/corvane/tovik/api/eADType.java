package com.corvane.tovik.api;

/** Advertisement kinds. */
public enum eADType {
    Pause(1),
    Exit(2);

    private final int value;

    eADType(int value) {
        this.value = value;
    }

    public int val() {
        return value;
    }

    /** The value of an integer; null for one the SDK does not know. */
    public static eADType getEnum(int value) {
        for (eADType e : values()) {
            if (e.value == value) return e;
        }
        return null;
    }
}
