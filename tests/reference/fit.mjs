// Fits FSRS parameters with the reference optimiser (fsrs-rs through its Node binding)
// and judges them on held-out answers with the same library.
// Input (JSON file named as the first argument):
//   { "train": [item, ...], "test": [item, ...] }
// where an item is one predicted answer with its card's answers before it, oldest
// first: [[grade, days since the answer before (0 for the first)], ...].
// Output (JSON on stdout): { "parameters": [21 numbers], "logLoss": n, "rmseBins": n }.
import { readFileSync } from 'node:fs'
import { computeParameters, FSRSBinding, FSRSBindingItem, FSRSBindingReview } from '@open-spaced-repetition/binding'

const input = JSON.parse(readFileSync(process.argv[2], 'utf8'))
const items = (list) => list.map((reviews) =>
  new FSRSBindingItem(reviews.map(([grade, days]) => new FSRSBindingReview(grade, days))))

const parameters = await computeParameters(items(input.train), { enableShortTerm: false })
const evaluation = new FSRSBinding(parameters).evaluate(items(input.test))
process.stdout.write(JSON.stringify({ parameters, logLoss: evaluation.logLoss, rmseBins: evaluation.rmseBins }))
