package com.corvane.tovik.notice;

/** Notice content kinds. */
public enum eNoticeContentType {
    Text(0),
    Picture(1),
    Web(2);

    private final int value;

    eNoticeContentType(int value) {
        this.value = value;
    }

    public int val() {
        return value;
    }

    /** The value of an integer; null for one the SDK does not know. */
    public static eNoticeContentType getEnum(int value) {
        for (eNoticeContentType e : values()) {
            if (e.value == value) return e;
        }
        return null;
    }
}
