package com.corvane.tovik.api;

import com.corvane.tovik.pim.group.PimGroupInfo;

/** The outcome of a group request. */
public class GroupRet {
    public int flag;
    public int errorCode;
    public String desc = "";
    public PimGroupInfo groupInfo = new PimGroupInfo();

    public PimGroupInfo getGroupInfo() {
        return groupInfo;
    }
}
