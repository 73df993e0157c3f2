# The level's radio: a playlist stepped by the next button and by a timer standing for the end
# of each clip, muted until its mute button is pressed.
extends Node

var clips = ["RadioPop", "RadioRock", "RadioJazz"]
var current = 1
var muted = true

func toggle_mute():
	muted = not muted

func next_track():
	current = (current + 1) % clips.size()
