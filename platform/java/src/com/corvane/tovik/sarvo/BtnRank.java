package com.corvane.tovik.sarvo;

/** A button that opens the ranks. */
public class BtnRank extends BtnBase {
    public String mTitle = "";
    public String mRankViewButtonName = "";
    public String mMessageExt = "";

    public void setmTitle(String value) {
        mTitle = value;
    }

    public void setmRankViewButtonName(String value) {
        mRankViewButtonName = value;
    }

    public void setmMessageExt(String value) {
        mMessageExt = value;
    }
}
