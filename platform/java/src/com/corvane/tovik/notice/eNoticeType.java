package com.corvane.tovik.notice;

/** Notice kinds. */
public enum eNoticeType {
    Alert(0),
    Scroll(1);

    private final int value;

    eNoticeType(int value) {
        this.value = value;
    }

    public int val() {
        return value;
    }

    /** The value of an integer; null for one the SDK does not know. */
    public static eNoticeType getEnum(int value) {
        for (eNoticeType e : values()) {
            if (e.value == value) return e;
        }
        return null;
    }
}
