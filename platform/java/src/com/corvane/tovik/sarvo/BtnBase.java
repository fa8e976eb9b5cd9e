package com.corvane.tovik.sarvo;

/** Button of a game-centre message. */
public abstract class BtnBase {
    public String mName = "";

    public void setmName(String value) {
        mName = value;
    }
}
