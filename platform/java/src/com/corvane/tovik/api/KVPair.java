package com.corvane.tovik.api;

/** A key and its value. */
public class KVPair {
    public String key = "";
    public String value = "";
}
