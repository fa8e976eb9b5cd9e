package com.corvane.tovik.sarvo;

/** A video body. */
public class MsgVideo extends MsgImage {
    public String mMediaUrl = "";

    public void setmMediaUrl(String value) {
        mMediaUrl = value;
    }
}
