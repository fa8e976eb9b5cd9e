package com.corvane.tovik.api;

import java.util.Vector;

/** The outcome of adding a card. */
public class CardRet {
    public int platform;
    public int flag;
    public String desc = "";
    public String open_id = "";
    public String sv_card_list = "";
    public Vector<KVPair> extInfo = new Vector<>();
}
