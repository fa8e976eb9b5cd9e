package com.corvane.tovik.api;

/** The outcome of a share. */
public class ShareRet {
    public int platform;
    public int flag;
    public String desc = "";
    public String extInfo = "";
}
