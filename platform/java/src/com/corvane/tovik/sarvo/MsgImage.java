package com.corvane.tovik.sarvo;

/** A picture body. */
public class MsgImage extends MsgBase {
    public String mPicUrl = "";
    public int mHeight;
    public int mWidth;

    public void setmPicUrl(String value) {
        mPicUrl = value;
    }

    public void setmHeight(int value) {
        mHeight = value;
    }

    public void setmWidth(int value) {
        mWidth = value;
    }
}
