# Trivial per-frame work, as the carcrash dispatch workload's components do.
extends Node

var ticks = 0

func _process(_delta):
	ticks += 1
