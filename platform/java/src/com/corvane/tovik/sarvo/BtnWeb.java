package com.corvane.tovik.sarvo;

/** A button that opens a page. */
public class BtnWeb extends BtnBase {
    public String mUrl = "";

    public void setmUrl(String value) {
        mUrl = value;
    }
}
