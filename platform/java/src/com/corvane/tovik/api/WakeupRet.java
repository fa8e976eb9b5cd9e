package com.corvane.tovik.api;

import java.util.Vector;

/** The game was started or brought forward from a messenger message. */
public class WakeupRet {
    public int flag;
    public int platform;
    public String media_tag_name = "";
    public String open_id = "";
    public String desc = "";
    public String lang = "";
    public String country = "";
    public String messageExt = "";
    public Vector<KVPair> extInfo = new Vector<>();
}
