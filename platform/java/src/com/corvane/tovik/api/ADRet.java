package com.corvane.tovik.api;

/** An advertisement event. */
public class ADRet {
    public String viewTag = "";
    public eADType scene = eADType.Pause;
}
