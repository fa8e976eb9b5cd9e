package com.corvane.tovik.notice;

/** A notice picture. */
public class NoticePic {
    public eScreenDir mScreenDir = eScreenDir.Landscape;
    public String mPicUrl = "";
    public String mPicHash = "";
}
