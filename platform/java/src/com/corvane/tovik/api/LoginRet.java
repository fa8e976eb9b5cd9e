package com.corvane.tovik.api;

import java.util.Vector;

/** A login result, or the stored login. */
public class LoginRet {
    public int flag = -1;
    public String desc = "";
    public int platform;
    public String open_id = "";
    public Vector<TokenRet> token = new Vector<>();
    public String user_id = "";
    public String pf = "";
    public String pf_key = "";
}
