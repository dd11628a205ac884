// Fits FSRS parameters with the reference optimiser (fsrs-rs through its Node binding)
// and judges them, and the parameters our fit found, on the held-out answers with the
// reference model (ts-fsrs, without same-day steps).
// Input (JSON file named as the first argument):
//   { "ours": [21 numbers], "train": [item, ...], "test": [item, ...] }
// where an item is one predicted answer with its card's answers before it, oldest
// first: [[grade, days since the answer before (0 for the first)], ...].
// Output (JSON on stdout):
//   { "parameters": [21 numbers], "logLoss": n, "oursLogLoss": n, "selfLogLoss": n }
// logLoss and oursLogLoss are the reference model's mean log loss over the test items
// for the optimiser's parameters and ours; selfLogLoss is the optimiser's own
// evaluation, which leaves out each card's second answer.
import { readFileSync } from 'node:fs'
import { computeParameters, FSRSBinding, FSRSBindingItem, FSRSBindingReview } from '@open-spaced-repetition/binding'
import { FSRS, generatorParameters } from 'ts-fsrs'

const input = JSON.parse(readFileSync(process.argv[2], 'utf8'))
const items = (list) => list.map((reviews) =>
  new FSRSBindingItem(reviews.map(([grade, days]) => new FSRSBindingReview(grade, days))))

const logLoss = (w, list) => {
  const model = new FSRS(generatorParameters({ w, enable_short_term: false, enable_fuzz: false }))
  let sum = 0
  for (const reviews of list) {
    let state = null
    for (const [grade, days] of reviews.slice(0, -1))
      state = model.next_state(state, days, grade)
    const [grade, days] = reviews[reviews.length - 1]
    const p = Math.min(Math.max(model.forgetting_curve(days, state.stability), 1e-4), 1 - 1e-4)
    sum -= Math.log(grade > 1 ? p : 1 - p)
  }
  return sum / list.length
}

const parameters = await computeParameters(items(input.train), { enableShortTerm: false })
process.stdout.write(JSON.stringify({
  parameters,
  logLoss: logLoss(parameters, input.test),
  oursLogLoss: logLoss(input.ours, input.test),
  selfLogLoss: new FSRSBinding(parameters).evaluate(items(input.test)).logLoss,
}))
