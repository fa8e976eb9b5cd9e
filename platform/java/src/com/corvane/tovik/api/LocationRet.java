package com.corvane.tovik.api;

/** Where the player is. */
public class LocationRet {
    public int flag;
    public String desc = "";
    public double longitude;
    public double latitude;
}
