package com.corvane.tovik.api;

import java.util.Vector;

/** Friends or persons nearby. */
public class RelationRet {
    public int flag;
    public String desc = "";
    public Vector<PersonInfo> persons = new Vector<>();
}
