package com.corvane.tovik.sarvo;

/** A link body. */
public class MsgLink extends MsgBase {
    public String mIconUrl = "";
    public String mUrl = "";

    public void setmIconUrl(String value) {
        mIconUrl = value;
    }

    public void setmUrl(String value) {
        mUrl = value;
    }
}
