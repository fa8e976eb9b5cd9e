package com.corvane.tovik.api;

/** One token of a login. */
public class TokenRet {
    public int type;
    public String value = "";
    public long expiration;
}
