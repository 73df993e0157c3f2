# A car with a trigger volume driving along its lane at its own speed, wrapping round at the
# end of the lane, as in the carcrash trigger workload; it counts the volumes it enters and
# leaves.
extends Area

const LANE_LENGTH = 200.0

var speed = 0.0
var events = 0

func _ready():
	connect("area_entered", self, "_on_contact")
	connect("area_exited", self, "_on_contact")

func _on_contact(_other):
	events += 1

func _physics_process(delta):
	translation.z = fmod(translation.z + speed * delta, LANE_LENGTH)
