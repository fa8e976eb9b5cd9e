package com.corvane.tovik.pim.group;

/** A first-messenger group. */
public class PimGroupInfo {
    public String groupName = "";
    public String fingerMemo = "";
    public String memberNum = "";
    public String maxNum = "";
    public String ownerOpenid = "";
    public String unionid = "";
    public String zoneid = "";
    public String adminOpenids = "";
    public String groupOpenid = "";
    public String groupKey = "";
}
