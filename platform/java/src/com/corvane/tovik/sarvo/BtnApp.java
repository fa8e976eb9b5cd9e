package com.corvane.tovik.sarvo;

/** A button that opens the game. */
public class BtnApp extends BtnBase {
    public String mMessageExt = "";

    public void setmMessageExt(String value) {
        mMessageExt = value;
    }
}
