package com.corvane.tovik.sarvo;

/** A text body. */
public class MsgText extends MsgBase {
}
