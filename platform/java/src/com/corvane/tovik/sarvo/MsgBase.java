package com.corvane.tovik.sarvo;

/** Body of a game-centre message. */
public abstract class MsgBase {
}
