package com.corvane.tovik.pim;

/** Optional first-messenger features. */
public enum ApiName {
    SendToPimWithPhoto(0),
    JoinPimGroup(1);

    private final int value;

    ApiName(int value) {
        this.value = value;
    }

    public int val() {
        return value;
    }

    /** The value of an integer; null for one the SDK does not know. */
    public static ApiName getEnum(int value) {
        for (ApiName e : values()) {
            if (e.value == value) return e;
        }
        return null;
    }
}
